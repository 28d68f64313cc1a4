import QtQuick
import Nuvoro.UI

// A symbol by the screens' name ("play.fill"), drawn in the icon font and tinted by `color`.
// `size` is the point size of the text the symbol stands in.
Text {
    id: root
    property string name
    property real size: 17

    text: Symbols.ligature(root.name)
    textFormat: Text.PlainText
    font.family: Fonts.symbolFamily
    // The icon font's glyphs fill their em box; scaled up a little to match a text's symbol size.
    font.pixelSize: Math.round(root.size * 1.2)
    color: Theme.text
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
