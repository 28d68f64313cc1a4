pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Nuvoro.UI

// The top of a detail screen: the backdrop fading into the background, and over its bottom the
// poster beside the eyebrow, the title and the badges.
Item {
    id: root

    property var backdrop
    property var poster
    property string title
    property string eyebrow
    // {text, style} maps.
    property var badges: []
    property real backdropHeight: 300
    property real posterWidth: 118
    property real posterHeight: 177
    // The backdrop's gradient: the opacity of the background colour at its middle stop.
    property real fadeMiddle: 0.65

    implicitHeight: Math.max(root.backdropHeight, heroRow.height + 4 + 60)

    FillingImage {
        id: backdropImage
        anchors.bottom: parent.bottom
        height: root.backdropHeight
        url: root.backdrop
        maxSize: 1200
        placeholderTitle: root.title
        placeholderIcon: "film"
    }
    Rectangle {
        anchors.fill: backdropImage
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: Qt.rgba(Theme.bg.r, Theme.bg.g, Theme.bg.b, root.fadeMiddle) }
            GradientStop { position: 1; color: Theme.bg }
        }
    }

    Row {
        id: heroRow
        x: 20
        width: root.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        spacing: 18

        Item {
            width: root.posterWidth
            height: root.posterHeight
            anchors.bottom: parent.bottom

            Rectangle {
                id: shadowShape
                anchors.fill: parent
                radius: 12
                color: Theme.black
                visible: false
            }
            DropShadow {
                anchors.fill: shadowShape
                source: shadowShape
                transparentBorder: true
                color: Theme.blackAt(0.5)
                radius: 18
                samples: 37
                verticalOffset: 10
            }
            RoundedClip {
                anchors.fill: parent
                radius: 12
                RemoteImage {
                    objectName: "detailPoster"
                    anchors.fill: parent
                    url: root.poster
                    contentMode: RemoteImage.Fill
                    maxSize: 180
                    placeholderTitle: root.title
                    placeholderIcon: "film"
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: Theme.stroke
            }
        }

        Column {
            width: heroRow.width - root.posterWidth - heroRow.spacing
            anchors.bottom: parent.bottom
            spacing: 8

            Eyebrow {
                label: root.eyebrow
                color: Theme.accentBright
            }
            Text {
                objectName: "detailTitle"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                font: Fonts.face("Sora-Bold", 28)
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            FlowLayout {
                objectName: "detailBadges"
                width: parent.width
                spacing: 6
                Repeater {
                    model: root.badges
                    Badge {
                        required property var modelData
                        text: modelData.text
                        style: modelData.style
                    }
                }
            }
        }
    }
}
