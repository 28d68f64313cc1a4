import QtQuick
import Nuvoro.UI

// A landscape card: a 16:9 picture (filled, or a logo fitted on the gradient), a progress line,
// the channel number and live tags, then the title and an optional subtitle. Set `width`.
Column {
    id: root

    property string title
    property var image
    property var subtitle
    property var progress
    property color progressColor: Theme.accent
    property bool live: false
    // Number, or undefined for none.
    property var number
    property bool fitImage: false

    width: 240
    spacing: 6

    Item {
        width: root.width
        height: root.width * 9 * 0.0625

        RoundedClip {
            anchors.fill: parent
            radius: 14

            SurfaceGradient { anchors.fill: parent }
            RemoteImage {
                anchors.fill: parent
                anchors.margins: root.fitImage ? root.width * 0.14 : 0
                url: root.image
                contentMode: root.fitImage ? RemoteImage.Fit : RemoteImage.Fill
                maxSize: root.width
                placeholderTitle: root.title
                placeholderIcon: root.live ? "tv" : "film"
            }
            ProgressLine {
                visible: typeof root.progress === "number"
                x: 10
                width: parent.width - 20
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 9
                value: visible ? root.progress : 0
                color: root.progressColor
                height: 4
            }
            Row {
                objectName: "tags"
                x: 8; y: 8
                spacing: 5
                Rectangle {
                    readonly property string tag: typeof root.number === "number" ? Kit.numberTag(root.number) : ""
                    visible: tag !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: numberText.implicitWidth + 12
                    height: numberText.implicitHeight + 4
                    radius: 5
                    color: Theme.blackAt(0.45)
                    Text {
                        id: numberText
                        anchors.centerIn: parent
                        text: parent.tag
                        textFormat: Text.PlainText
                        font: Fonts.face("Manrope-SemiBold", 10)
                        color: Theme.text
                    }
                }
                Badge {
                    visible: root.live
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.tr("Direct", "Live")
                    style: Badge.Live
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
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
    Text {
        visible: typeof root.subtitle === "string"
        width: root.width
        text: visible ? root.subtitle : ""
        textFormat: Text.PlainText
        font: Fonts.face("Manrope-Medium", 11)
        color: Theme.textFaint
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
