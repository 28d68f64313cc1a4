import QtQuick
import Nuvoro.UI

// The top of a first-run card: the brand mark over the screen's title (Sora-Bold 30) and a line
// under it, which each screen sets in its own face.
Column {
    id: root

    property string title
    property string subtitle
    property font subtitleFont: Fonts.face("Manrope-Regular", 15)

    spacing: 18

    Item {
        width: logo.width
        height: logo.height + 4

        BrandLogo {
            id: logo

            size: 44
        }
    }

    Column {
        width: root.width
        spacing: 6

        Text {
            width: parent.width
            wrapMode: Text.Wrap
            color: Theme.text
            font: Fonts.face("Sora-Bold", 30)
            text: root.title
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            color: Theme.textDim
            font: root.subtitleFont
            text: root.subtitle
        }
    }
}
