import QtQuick
import QtQuick.Controls
import Nuvoro.Model
import Nuvoro.UI

// The header's back button, in the bar's tint: a chevron and the previous page's title ("Retour" /
// "Back" when it has none).
AbstractButton {
    id: button

    property real maxWidth: 200

    implicitWidth: Math.min(maxWidth, row.implicitWidth + 12)
    implicitHeight: 44
    activeFocusOnTab: true
    Accessible.name: label.text

    contentItem: Row {
        id: row

        spacing: 2
        leftPadding: 6
        anchors.verticalCenter: parent.verticalCenter
        opacity: button.pressed ? 0.5 : 1

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.left"
            color: Theme.accentBright
            size: 22
        }
        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, button.maxWidth - 36)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: Theme.accentBright
            font.pixelSize: 17
            text: button.text !== "" ? button.text : (AppModel.language === "en" ? "Back" : "Retour")
        }
    }

    background: Rectangle {
        radius: 10
        color: "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.accentBright
    }
}
