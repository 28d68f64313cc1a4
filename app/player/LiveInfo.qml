pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.UI
import Nuvoro.Player

// The bottom of the controls for a channel: logo, number and badges, the programme on air with
// its progress, and the one after it.
Row {
    id: root

    objectName: "liveInfo"
    required property PlayerController controller

    spacing: 16

    RoundedClip {
        width: 96
        height: 64
        radius: 12
        anchors.verticalCenter: parent.verticalCenter
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(1, 1, 1, 0.1)
        }
        RemoteImage {
            anchors.fill: parent
            anchors.margins: 8
            url: root.controller.artwork !== "" ? root.controller.artwork : undefined
            contentMode: RemoteImage.Fit
            maxSize: 90
            placeholderTitle: root.controller.title
            placeholderIcon: "tv"
        }
    }

    Column {
        width: root.width - 96 - root.spacing
        spacing: 5
        anchors.verticalCenter: parent.verticalCenter

        Row {
            spacing: 10
            Rectangle {
                visible: root.controller.liveNumber > 0
                width: number.implicitWidth + 14
                height: number.implicitHeight + 4
                radius: 6
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    id: number
                    anchors.centerIn: parent
                    text: root.controller.liveNumber
                    textFormat: Text.PlainText
                    font: Fonts.face("Manrope-Bold", 13)
                    color: Theme.text
                }
            }
            Badge {
                text: root.controller.labels.live
                style: Badge.Live
                anchors.verticalCenter: parent.verticalCenter
            }
            Repeater {
                model: root.controller.liveBadges
                delegate: Badge {
                    required property string modelData
                    text: modelData
                    style: Badge.Neutral
                    anchors.verticalCenter: parent?.verticalCenter
                }
            }
        }
        Text {
            objectName: "liveTitle"
            width: parent.width
            text: root.controller.liveTitle
            textFormat: Text.PlainText
            font: Fonts.face("Sora-SemiBold", 19)
            color: "white"
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            objectName: "liveProgress"
            visible: root.controller.liveOnAir
            spacing: 10
            width: Math.min(520, parent.width)
            Text {
                id: startText
                text: root.controller.liveStart
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-SemiBold", 12)
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            ProgressLine {
                width: parent.width - startText.width - endText.width - 2 * parent.spacing
                height: 3
                anchors.verticalCenter: parent.verticalCenter
                value: root.controller.liveProgress
                color: Theme.onAir
            }
            Text {
                id: endText
                text: root.controller.liveEnd
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-SemiBold", 12)
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }
        Text {
            objectName: "liveNext"
            width: parent.width
            visible: text !== ""
            text: root.controller.liveNext
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-Medium", 13)
            color: Qt.rgba(1, 1, 1, 0.7)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
