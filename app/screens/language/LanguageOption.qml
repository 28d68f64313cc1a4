import QtQuick
import Nuvoro.UI

// One option of the language screen: title and subtitle, a chevron, on glass with a 1-point border
// in the accent when it is the device's language.
NuvoButtonStyle {
    id: option

    required property string code
    required property string title
    required property string subtitle
    property bool suggested: false

    focusScale: 1.04
    cornerRadius: 16
    showsRing: true
    Accessible.name: option.title

    contentItem: Item {
        implicitWidth: row.implicitWidth + 40
        implicitHeight: row.implicitHeight + 32

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.glassStrong
            border.width: 1
            border.color: option.suggested
                          ? Qt.rgba(Theme.accentBright.r, Theme.accentBright.g, Theme.accentBright.b, 0.6)
                          : Theme.stroke
        }

        Row {
            id: row

            x: 20
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40
            spacing: 14

            Column {
                width: row.width - chevron.width - row.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    color: Theme.text
                    font: Fonts.face("Sora-SemiBold", 18)
                    text: option.title
                }
                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    color: Theme.textDim
                    font: Fonts.face("Manrope-Regular", 13)
                    text: option.subtitle
                }
            }
            Symbol {
                id: chevron

                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                color: Theme.textFaint
                size: 14
            }
        }
    }
}
