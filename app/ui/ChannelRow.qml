import QtQuick
import Nuvoro.Model
import Nuvoro.UI

// One line of a channel list: number, logo, name with two badges, replay tag and favourite star,
// and under it what is on now (hour, title, progress) or what comes next. It asks for its
// channel's guide whenever it is created or shows another channel.
Rectangle {
    id: root

    // A LiveChannel as the list models hand it over.
    property var channel
    property bool playing: false
    // The app model; the app's own unless a test gives another.
    property alias model: guide.model
    readonly property alias guide: guide

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 18
    radius: 14
    color: root.playing ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2) : Qt.rgba(1, 1, 1, 0.045)
    border.width: 1
    border.color: Theme.stroke

    ChannelGuide {
        id: guide
        channel: root.channel
        onChannelChanged: guide.request()
    }
    Component.onCompleted: guide.request()

    Row {
        id: content
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 24
        spacing: 12

        Text {
            width: 34
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: guide.numberText
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 12)
            color: Theme.textFaint
        }

        RoundedClip {
            width: 72
            height: 46
            radius: 10
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(1, 1, 1, 0.07)
            }
            RemoteImage {
                anchors.fill: parent
                anchors.margins: 6
                url: guide.hasLogo ? guide.logo : undefined
                contentMode: RemoteImage.Fit
                maxSize: 80
                placeholderTitle: guide.name
                placeholderIcon: "tv"
            }
        }

        Column {
            width: content.width - 34 - 72 - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Row {
                id: nameLine
                width: parent.width
                spacing: 6
                Text {
                    id: nameText
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, nameLine.width - tags.width - (tags.width > 0 ? 6 : 0))
                    text: guide.name
                    textFormat: Text.PlainText
                    font: Fonts.face("Manrope-SemiBold", 15)
                    color: root.playing ? Theme.accentBright : Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Row {
                    id: tags
                    objectName: "tags"
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Repeater {
                        model: guide.badges
                        Badge {
                            required property string modelData
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData
                            style: Badge.Neutral
                        }
                    }
                    Badge {
                        visible: guide.replay
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Replay"
                        style: Badge.Accent
                    }
                    Symbol {
                        visible: guide.favorite
                        anchors.verticalCenter: parent.verticalCenter
                        name: "star.fill"
                        size: 10
                        color: Theme.gold
                    }
                }
            }

            Row {
                visible: guide.hasNow
                width: parent.width
                spacing: 6
                Text {
                    id: nowHour
                    anchors.verticalCenter: parent.verticalCenter
                    text: guide.nowHour
                    textFormat: Text.PlainText
                    font: Fonts.face("Manrope-SemiBold", 11)
                    color: Theme.textDim
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - nowHour.width - 6
                    text: guide.nowTitle
                    textFormat: Text.PlainText
                    font: Fonts.face("Manrope-Medium", 12)
                    color: Theme.textDim
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            ProgressLine {
                visible: guide.hasNow
                width: parent.width
                height: 3
                value: guide.nowProgress
                color: Theme.accent
            }
            Text {
                visible: !guide.hasNow && guide.nextText !== ""
                width: parent.width
                text: guide.nextText
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-Medium", 12)
                color: Theme.textFaint
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
