import QtQuick
import Nuvoro.UI

// A portrait card: a 2:3 poster (progress line, watched tag and two badges over it), then the
// title and a line with the subtitle and the rating. Set `width`; the height follows.
Column {
    id: root

    property string title
    property var image
    // Text, or undefined for none.
    property var subtitle
    // Number, or undefined for none.
    property var rating
    property var badges: []
    // Fraction, or undefined for no progress line.
    property var progress
    property bool watched: false

    width: 116
    spacing: 6

    Item {
        width: root.width
        height: root.width * 1.5

        RoundedClip {
            anchors.fill: parent
            radius: 12

            RemoteImage {
                anchors.fill: parent
                url: root.image
                contentMode: RemoteImage.Fill
                maxSize: root.width * 1.5
                placeholderTitle: root.title
                placeholderIcon: "film"
            }
            ProgressLine {
                visible: typeof root.progress === "number"
                x: 8
                width: parent.width - 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                value: visible ? root.progress : 0
                color: Theme.accent
                height: 4
            }
            Row {
                objectName: "tags"
                x: 6; y: 6
                spacing: 4
                Badge {
                    visible: root.watched
                    text: Kit.tr("Vu", "Watched")
                    style: Badge.Accent
                }
                Repeater {
                    model: (root.badges || []).slice(0, 2)
                    Badge {
                        required property string modelData
                        text: modelData
                        style: Badge.Neutral
                    }
                }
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

    Text {
        width: root.width
        text: root.title
        textFormat: Text.PlainText
        font: Fonts.face("Manrope-SemiBold", 13)
        color: Theme.text
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Row {
        width: root.width
        spacing: 6
        height: Math.max(sub.implicitHeight, rate.implicitHeight)
        Text {
            id: sub
            visible: typeof root.subtitle === "string"
            width: Math.min(implicitWidth, root.width - (rate.visible ? rate.implicitWidth + 6 : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: visible ? root.subtitle : ""
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-Medium", 11)
            color: Theme.textFaint
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        RatingLabel {
            id: rate
            visible: typeof root.rating === "number"
            anchors.verticalCenter: parent.verticalCenter
            rating: visible ? root.rating : 0
        }
    }
}
