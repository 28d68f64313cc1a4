import QtQuick
import Nuvoro.UI

// A label and its value on one line; the value is dimmed and never wraps.
Item {
    id: root

    property string label
    property string value

    width: parent ? parent.width : implicitWidth
    implicitHeight: 48

    Text {
        id: labelText
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        font: Fonts.face("Manrope-Medium", 15)
        color: Theme.text
    }
    Text {
        objectName: root.objectName + "Value"
        anchors.left: labelText.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: root.value
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font: Fonts.face("Manrope-Regular", 15)
        color: Theme.textDim
    }
    RowSeparator {}
}
