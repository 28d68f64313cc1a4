import QtQuick
import Nuvoro.UI

// A centred empty-or-error message; its retry pill shows only with both `actionTitle` and
// `action` (a function).
Item {
    id: root
    property string systemImage
    property string title
    property string message
    property string actionTitle
    property var action

    readonly property bool showsAction: root.actionTitle !== "" && typeof root.action === "function"

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.max(root.width - 48, 0)
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 76; height: 76; radius: 38
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.14)
            Symbol {
                anchors.centerIn: parent
                name: root.systemImage
                size: 36
                color: Theme.accentBright
            }
        }
        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font: Fonts.face("Sora-SemiBold", 18)
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Text {
            visible: root.message !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 420)
            text: root.message
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-Regular", 14)
            color: Theme.textDim
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Item {
            visible: root.showsAction
            width: parent.width
            height: pill.implicitHeight + 6
            PillButton {
                id: pill
                objectName: "stateAction"
                y: 6
                anchors.horizontalCenter: parent.horizontalCenter
                title: root.actionTitle
                systemImage: "arrow.clockwise"
                primary: true
                onClicked: root.action()
            }
        }
    }
}
