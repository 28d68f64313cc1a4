import QtQuick
import QtQuick.Shapes
import Nuvoro.UI

// The home banner: a picture (a logo fitted at the trailing side, or a filling picture), a scrim,
// then the eyebrow, title, subtitle, progress and the call-to-action pill.
Item {
    id: root

    property string eyebrow
    property string title
    property var subtitle
    property var image
    property bool fitImage: false
    property var progress
    property color progressColor: Theme.accent
    property string buttonTitle

    implicitHeight: 230

    RoundedClip {
        anchors.fill: parent
        radius: 26

        Shape {
            id: backdrop
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0
                    x2: backdrop.width; y2: backdrop.height
                    GradientStop { position: 0; color: Theme.surface3 }
                    GradientStop { position: 1; color: Theme.abyss }
                }
                startX: 0; startY: 0
                PathLine { x: backdrop.width; y: 0 }
                PathLine { x: backdrop.width; y: backdrop.height }
                PathLine { x: 0; y: backdrop.height }
                PathLine { x: 0; y: 0 }
            }
        }
        RemoteImage {
            visible: root.fitImage
            anchors.right: parent.right
            anchors.rightMargin: 36
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(240, parent.width / 2)
            height: 130
            opacity: 0.9
            url: root.image
            contentMode: RemoteImage.Fit
            maxSize: 260
            placeholderTitle: root.title
            placeholderIcon: "tv"
        }
        RemoteImage {
            visible: !root.fitImage
            anchors.fill: parent
            clip: true
            url: root.fitImage ? undefined : root.image
            contentMode: RemoteImage.Fill
            maxSize: 900
            placeholderTitle: root.title
            placeholderIcon: "film"
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(Theme.abyss.r, Theme.abyss.g, Theme.abyss.b, 0.92) }
            }
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 22
            spacing: 8

            Eyebrow {
                objectName: "heroEyebrow"
                label: root.eyebrow
                color: Theme.accentBright
            }
            Text {
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Fonts.face("Sora-Bold", 26)
                color: "white"
            }
            Text {
                visible: typeof root.subtitle === "string" && root.subtitle !== ""
                width: parent.width
                text: visible ? root.subtitle : ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Fonts.face("Manrope-Medium", 14)
                color: Theme.textDim
            }
            ProgressLine {
                visible: typeof root.progress === "number"
                width: Math.min(260, parent.width)
                value: visible ? root.progress : 0
                color: root.progressColor
                height: 4
            }
            Item {
                width: 1
                height: 4
            }
            Rectangle {
                width: pill.implicitWidth + 36
                height: pill.implicitHeight + 20
                radius: height / 2
                gradient: Theme.accentGradient
                Row {
                    id: pill
                    anchors.centerIn: parent
                    spacing: 8
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "play.fill"
                        size: 13
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.buttonTitle
                        textFormat: Text.PlainText
                        font: Fonts.face("Manrope-Bold", 14)
                        color: "white"
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 26
        color: "transparent"
        border.width: 1
        border.color: Theme.stroke
    }
}
