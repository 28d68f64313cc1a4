pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI
import Nuvoro.Model
import Nuvoro.Screens

// The privacy notice, the content notice and the licences of the playback engine and the fonts:
// plain text to read, nothing to click.
Item {
    id: root
    objectName: "legalView"

    readonly property string navigationTitle: page.title
    readonly property string navigationTitleMode: "inline"

    LegalPage {
        id: page
        // Rebuilt in the language of the moment.
        english: AppModel.language === "en"
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
        }

        Column {
            id: column
            x: 20
            y: 20
            width: Math.min(flick.width, 820) - 40
            spacing: 18

            Repeater {
                model: page.blocks
                Column {
                    id: block
                    required property var modelData
                    width: column.width
                    spacing: 6
                    Text {
                        width: block.width
                        text: block.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fonts.face("Sora-SemiBold", 17)
                        color: Theme.text
                    }
                    Text {
                        width: block.width
                        text: block.modelData.body
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fonts.face("Manrope-Regular", 14)
                        color: Theme.textDim
                    }
                }
            }
        }
    }
}
