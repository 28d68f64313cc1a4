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

    // The slash of a crossed-out symbol the font lacks, from the top left to the bottom right.
    Rectangle {
        objectName: "symbolSlash"
        visible: Symbols.slashed(root.name)
        anchors.centerIn: parent
        width: root.font.pixelSize * 1.2
        height: Math.max(1.5, root.font.pixelSize * 0.09)
        radius: height / 2
        rotation: 45
        antialiasing: true
        color: root.color
    }
}
