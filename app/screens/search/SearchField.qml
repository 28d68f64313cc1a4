pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as B
import Nuvoro.UI

// The search field under the tab's title: a magnifier, the text, and a clear button while it holds
// something. Never capitalises or corrects.
B.TextField {
    id: field

    property string placeholder

    placeholderText: field.placeholder
    placeholderTextColor: Theme.textFaint
    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
    font: Fonts.face("Manrope-Medium", 16)
    color: Theme.text
    selectionColor: Theme.accent
    selectedTextColor: "white"
    leftPadding: 38
    rightPadding: clear.visible ? 38 : 12
    topPadding: 10
    bottomPadding: 10
    background: Rectangle {
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.08)
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.accentBright : Theme.stroke
    }

    Symbol {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        size: 15
        color: Theme.textFaint
    }

    Symbol {
        id: clear

        objectName: "searchClear"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: field.text !== ""
        name: "xmark.circle.fill"
        size: 15
        color: Theme.textFaint

        TapHandler {
            onTapped: field.clear()
        }
    }
}
