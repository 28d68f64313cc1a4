import QtQuick
import Nuvoro.UI

// A row that acts when clicked or triggered from the keyboard: a symbol and a label, in red when
// it is destructive, with a spinner or a chevron at its end when asked.
NuvoButtonStyle {
    id: root

    property string label
    property string systemImage
    property bool destructive: false
    property bool busy: false
    property bool chevron: false

    width: parent ? parent.width : implicitWidth
    focusScale: 1
    cornerRadius: 12
    showsRing: true
    Accessible.name: root.label

    contentItem: Item {
        implicitHeight: Math.max(48, title.implicitHeight + 24)
        Rectangle {
            anchors.fill: parent
            color: root.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
        }
        Symbol {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            name: root.systemImage
            size: 16
            color: root.destructive ? Theme.error : Theme.accentBright
        }
        Text {
            id: title
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: tail.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.face("Manrope-Medium", 15)
            color: root.destructive ? Theme.error : Theme.text
        }
        Item {
            id: tail
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            Spinner {
                anchors.centerIn: parent
                visible: root.busy
                color: Theme.textDim
            }
            Symbol {
                anchors.centerIn: parent
                visible: root.chevron
                name: "chevron.right"
                size: 15
                color: Theme.textFaint
            }
        }
        RowSeparator {}
    }
}
