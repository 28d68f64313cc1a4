import QtQuick
import Nuvoro.UI

// A small upper-case label.
Text {
    id: root
    property string label
    text: root.label.toUpperCase()
    textFormat: Text.PlainText
    font: Fonts.face("Manrope-Bold", 11, 1.6)
    color: Theme.textDim
}
