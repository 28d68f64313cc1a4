import QtQuick
import Nuvoro.UI
import Nuvoro.Player

// The full-screen player of the pending play request: the picture, the tap area, the status
// layer, the controls, the seek flash, the channel panel and the up-next card, back to front.
// Everything it shows and does comes from its controller.
FocusScope {
    id: root

    objectName: "playerView"
    readonly property PlayerController controller: PlayerController {}
    readonly property var labels: root.controller.labels
    readonly property bool compact: root.width < 600

    focus: true
    Component.onCompleted: root.controller.start()
    Component.onDestruction: root.controller.finish()

    Rectangle {
        anchors.fill: parent
        color: Theme.black
    }

    VideoSurface {
        objectName: "videoSurface"
        anchors.fill: parent
        engine: root.controller.engine
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.controller.toggleControls()
    }

    // The error card comes above the controls: their tap area would otherwise take its clicks.
    PlayerStatusLayer {
        anchors.fill: parent
        z: root.controller.statusLayer === PlayerController.Error ? 1 : 0
        controller: root.controller
    }

    PlayerControls {
        id: controls
        anchors.fill: parent
        controller: root.controller
        visible: opacity > 0
        opacity: root.controller.controlsShown ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }
    }

    SeekFlash {
        anchors.centerIn: parent
        text: root.controller.seekFlash
    }

    Loader {
        id: panelLoader
        anchors.fill: parent
        active: root.controller.panelOpen || panelSlide.running
        property real shift: root.controller.panelOpen ? 0 : -1
        Behavior on shift {
            SpringAnimation {
                id: panelSlide
                spring: 4.5
                damping: 0.35
                epsilon: 0.01
            }
        }
        sourceComponent: ChannelPanel {
            controller: root.controller
            // A panel sliding away takes no more clicks.
            enabled: root.controller.panelOpen
            x: panelLoader.shift * 380
            opacity: 1 + panelLoader.shift
        }
        onLoaded: panelLoader.item.forceActiveFocus()
    }

    Loader {
        id: upNextLoader
        anchors.fill: parent
        active: root.controller.hasUpNext
        sourceComponent: UpNextCard {
            controller: root.controller
        }
    }

    // Keys come back to the player when a panel or a card goes away.
    Connections {
        target: root.controller
        function onPanelOpenChanged() {
            if (!root.controller.panelOpen)
                root.forceActiveFocus();
        }
        function onUpNextChanged() {
            if (!root.controller.hasUpNext)
                root.forceActiveFocus();
        }
        function onStatusLayerChanged() {
            if (root.controller.statusLayer !== PlayerController.Error && !root.activeFocus && !root.controller.panelOpen)
                root.forceActiveFocus();
        }
    }

    function goBack() {
        if (controls.closeMenu())
            return;
        if (root.controller.panelOpen)
            root.controller.closeChannelList();
        else
            root.controller.close();
    }

    Keys.onEscapePressed: root.goBack()
    Keys.onSpacePressed: root.controller.togglePlayPause()
    Keys.onLeftPressed: if (!root.controller.isLive) root.controller.jump(-10)
    Keys.onRightPressed: if (!root.controller.isLive) root.controller.jump(10)
    Keys.onUpPressed: if (root.controller.isLive) root.controller.zapPrevious()
    Keys.onDownPressed: if (root.controller.isLive) root.controller.zapNext()
}
