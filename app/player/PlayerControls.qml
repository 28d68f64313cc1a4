import QtQuick
import Nuvoro.UI
import Nuvoro.Player

// The controls over the picture: shades, the top bar (close, titles, options, clock), the centre
// buttons and, at the bottom, the live information or the time bar. A click on an empty part
// hides them; clicks on a control go to the control only. A click leaves the keys with the player
// (Space plays and pauses); Tab reaches the buttons.
Item {
    id: root

    objectName: "playerControls"
    required property PlayerController controller
    readonly property var labels: root.controller.labels
    readonly property bool live: root.controller.isLive

    // Closes the options menu when it is open; true when it was.
    function closeMenu() {
        if (!optionsMenu.opened)
            return false;
        optionsMenu.close();
        return true;
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.controller.toggleControls()
    }

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 150
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.blackAt(0.75) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.live ? 220 : 200
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Theme.blackAt(0.85) }
        }
    }

    Item {
        id: area
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 14
        anchors.bottomMargin: 14

        Row {
            id: topBar
            objectName: "topBar"
            width: parent.width
            spacing: 14

            RoundIconButton {
                id: closeButton
                focusPolicy: Qt.TabFocus
                objectName: "playerClose"
                systemImage: "xmark"
                label: root.labels.close
                onClicked: root.controller.close()
            }
            Column {
                width: Math.max(0, topBar.width - closeButton.width - options.width - clock.width - 3 * topBar.spacing)
                spacing: 3
                Text {
                    objectName: "playerTitle"
                    width: parent.width
                    text: root.controller.title
                    textFormat: Text.PlainText
                    font: Fonts.face("Sora-SemiBold", 20)
                    color: "white"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "playerSubtitle"
                    width: parent.width
                    visible: text !== ""
                    text: root.controller.subtitle
                    textFormat: Text.PlainText
                    font: Fonts.face("Manrope-Medium", 14)
                    color: Qt.rgba(1, 1, 1, 0.75)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Row {
                id: options
                spacing: 10
                anchors.verticalCenter: closeButton.verticalCenter
                RoundIconButton {
                    focusPolicy: Qt.TabFocus
                    objectName: "channelListButton"
                    visible: root.controller.channelListButtonShown
                    systemImage: "list.bullet"
                    label: root.labels.channelList
                    onClicked: root.controller.openChannelList()
                }
                NuvoButtonStyle {
                    focusPolicy: Qt.TabFocus
                    id: optionsButton
                    objectName: "optionsButton"
                    focusScale: 1.12
                    cornerRadius: 23
                    Accessible.name: root.labels.options
                    onClicked: optionsMenu.opened ? optionsMenu.close() : optionsMenu.open()
                    contentItem: Rectangle {
                        implicitWidth: 46
                        implicitHeight: 46
                        radius: 23
                        color: Theme.glassStrong
                        Symbol {
                            anchors.centerIn: parent
                            name: "ellipsis"
                            size: 17
                            color: "white"
                            font.bold: true
                        }
                    }
                    OptionsMenu {
                        id: optionsMenu
                        controller: root.controller
                        // Keys go back to the player when the menu closes.
                        onClosed: root.parent.forceActiveFocus()
                        y: optionsButton.height + 8
                        x: optionsButton.width - width
                    }
                }
                RoundIconButton {
                    focusPolicy: Qt.TabFocus
                    objectName: "nextEpisodeButton"
                    visible: root.controller.nextEpisodeButtonShown
                    systemImage: "forward.end.fill"
                    label: root.labels.nextEpisode
                    onClicked: root.controller.playNext()
                }
            }
            Text {
                id: clock
                objectName: "clockLabel"
                anchors.verticalCenter: closeButton.verticalCenter
                text: root.controller.clockText
                textFormat: Text.PlainText
                font: Fonts.face("Sora-Bold", 20)
                color: "white"
            }
        }

        Row {
            objectName: "centerButtons"
            anchors.centerIn: parent
            spacing: 44

            RoundIconButton {

            
                focusPolicy: Qt.TabFocus
                objectName: root.live ? "previousChannel" : "back10"
                anchors.verticalCenter: parent.verticalCenter
                systemImage: root.live ? "chevron.up" : "gobackward.10"
                label: root.live ? root.labels.previousChannel : root.labels.back10
                opacity: !root.live || root.controller.zapButtonsShown ? 1 : 0
                enabled: opacity > 0
                onClicked: root.live ? root.controller.zapPrevious() : root.controller.jump(-10)
            }
            NuvoButtonStyle {
                focusPolicy: Qt.TabFocus
                objectName: "playPause"
                anchors.verticalCenter: parent.verticalCenter
                focusScale: 1.06
                cornerRadius: 40
                showsRing: false
                Accessible.name: root.controller.playPauseLabel
                onClicked: root.controller.togglePlayPause()
                contentItem: Rectangle {
                    implicitWidth: 76
                    implicitHeight: 76
                    radius: 38
                    color: Qt.rgba(1, 1, 1, 0.16)
                    border.width: 1
                    border.color: Theme.stroke
                    Symbol {
                        anchors.centerIn: parent
                        name: root.controller.paused ? "play.fill" : "pause.fill"
                        size: 30
                        color: "white"
                        font.bold: true
                    }
                }
            }
            RoundIconButton {
                focusPolicy: Qt.TabFocus
                objectName: root.live ? "nextChannel" : "forward10"
                anchors.verticalCenter: parent.verticalCenter
                systemImage: root.live ? "chevron.down" : "goforward.10"
                label: root.live ? root.labels.nextChannel : root.labels.forward10
                opacity: !root.live || root.controller.zapButtonsShown ? 1 : 0
                enabled: opacity > 0
                onClicked: root.live ? root.controller.zapNext() : root.controller.jump(10)
            }
        }

        Loader {
            anchors.bottom: parent.bottom
            width: parent.width
            sourceComponent: root.live ? liveInfo : vodBar
        }
        Component {
            id: liveInfo
            LiveInfo {
                controller: root.controller
            }
        }
        Component {
            id: vodBar
            VodBar {
                controller: root.controller
            }
        }
    }
}
