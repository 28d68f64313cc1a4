pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.UI

// One episode of a series: the thumbnail with its play glyph and progress, the code, the watched
// badge and running time, the title, and the plot or the time left. Dimmed once watched. The
// texts come from the episode list's rows, so a saved position or a watched mark redraws it.
Rectangle {
    id: root

    property string code
    property string title
    property var image
    property bool watched: false
    property string duration
    property string detailText
    // The resume fraction, -1 without a resume point.
    property real progress: -1
    // The third line is the plot, else the time left.
    property bool detailIsPlot: false
    property bool en: false

    implicitHeight: Math.max(84, texts.implicitHeight) + 20
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.045)
    border.width: 1
    border.color: Theme.stroke
    opacity: root.watched ? 0.75 : 1

    RoundedClip {
        id: thumbnail
        x: 10
        y: 10
        width: 150
        height: 84
        radius: 10

        RemoteImage {
            anchors.fill: parent
            url: root.image
            contentMode: RemoteImage.Fill
            maxSize: 200
            placeholderTitle: root.code
            placeholderIcon: "film"
        }
        ProgressLine {
            visible: root.progress >= 0
            x: 6
            width: parent.width - 12
            height: 3
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            value: Math.max(root.progress, 0)
            color: Theme.accent
        }
        Rectangle {
            anchors.centerIn: parent
            width: 32
            height: 32
            radius: 16
            color: Theme.blackAt(0.45)
            Symbol {
                anchors.centerIn: parent
                name: "play.fill"
                size: 14
                color: "white"
            }
        }
    }

    Column {
        id: texts
        anchors.left: thumbnail.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 10
        spacing: 4

        Row {
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.code
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-SemiBold", 12)
                color: Theme.accentBright
            }
            Badge {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.watched
                text: root.en ? "Watched" : "Vu"
                style: Badge.Accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.duration !== ""
                text: root.duration
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-SemiBold", 11)
                color: Theme.textFaint
            }
        }
        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 15)
            color: Theme.text
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            visible: root.detailText !== ""
            width: parent.width
            text: root.detailText
            textFormat: Text.PlainText
            font: Fonts.face(root.detailIsPlot ? "Manrope-Regular" : "Manrope-Medium", 12)
            color: Theme.textDim
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
