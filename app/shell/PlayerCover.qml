import QtQuick
import QtQuick.Controls
import Nuvoro.Model
import Nuvoro.Shell
import Nuvoro.UI

// What the app shows for a play request until the player screen exists: the request's title and a
// way to close it. The player replaces this file with its own screen.
FocusScope {
    id: cover

    objectName: "playerCover"

    PlayerCoverInfo {
        id: info
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.abyss
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 560)
        spacing: 16

        Text {
            objectName: "playerTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.text
            font: Fonts.face("Sora-SemiBold", 22)
            text: info.title
        }

        PillButton {
            objectName: "playerClose"
            anchors.horizontalCenter: parent.horizontalCenter
            title: AppModel.language === "en" ? "Close" : "Fermer"
            systemImage: "xmark"
            focus: true
            onClicked: info.close()
        }
    }

    Keys.onEscapePressed: info.close()
}
