import QtQuick
import QtQuick.Controls.Basic as B
import Nuvoro.UI

// A labelled one-line text field, plain or secure, never capitalising or correcting.
Column {
    id: root
    property string label
    property alias text: field.text
    property string placeholder
    property bool secure: false
    // A keyboard type by its usual name: "default", "URL", "emailAddress", "numberPad"...
    property string keyboard: "default"
    readonly property alias field: field

    spacing: 6

    Eyebrow {
        label: root.label
        color: Theme.textDim
    }
    B.TextField {
        id: field
        width: root.width
        placeholderText: root.placeholder
        placeholderTextColor: Theme.textFaint
        echoMode: root.secure ? TextInput.Password : TextInput.Normal
        inputMethodHints: Kit.inputHints(root.keyboard, root.secure)
        font: Fonts.face("Manrope-Medium", 16)
        color: Theme.text
        selectionColor: Theme.accent
        selectedTextColor: "white"
        leftPadding: 14
        rightPadding: 14
        topPadding: 12
        bottomPadding: 12
        background: Rectangle {
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.06)
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Theme.accentBright : Theme.stroke
        }
    }
}
