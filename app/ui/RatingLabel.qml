import QtQuick
import Nuvoro.UI

// A gold star rating with one decimal.
Text {
    id: root
    property real rating
    text: Kit.ratingText(root.rating)
    textFormat: Text.PlainText
    font: Fonts.face("Manrope-SemiBold", 13)
    color: Theme.gold
}
