import QtQuick
import QtQuick.Controls
import Nuvoro.UI

// A setting that is on or off; the whole row toggles it, Space included.
Switch {
    id: root

    property string label
    property string systemImage
    readonly property bool keyboardFocus: root.activeFocus && root.focusReason !== Qt.MouseFocusReason

    width: parent ? parent.width : implicitWidth
    implicitHeight: 48
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.label

    background: Rectangle {
        color: root.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        border.width: root.keyboardFocus ? 2 : 0
        border.color: "white"
        radius: 12
        RowSeparator {}
    }
    contentItem: Item {
        Symbol {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            name: root.systemImage
            size: 16
            color: Theme.accentBright
        }
        Text {
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 80
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.face("Manrope-Medium", 15)
            color: Theme.text
        }
    }
    indicator: Rectangle {
        x: root.width - width - 16
        y: (root.height - height) / 2
        width: 51
        height: 31
        radius: height / 2
        color: root.checked ? Theme.accent : Qt.rgba(1, 1, 1, 0.16)
        Behavior on color {
            ColorAnimation {
                duration: 150
            }
        }
        Rectangle {
            x: root.checked ? parent.width - width - 2 : 2
            y: 2
            width: 27
            height: 27
            radius: height / 2
            color: "white"
            Behavior on x {
                NumberAnimation {
                    duration: 150
                    easing.type: Easing.OutQuad
                }
            }
        }
    }
}
