import QtQuick
import QtQuick.Templates as T
import Nuvoro.UI

// The app's button: its `contentItem` is the label (a card, a chip, a capsule...), which is the
// whole hit area. With focus from the keyboard it shows a white ring (when `showsRing`), grows to
// `focusScale` and glows; pressed it shrinks to 0.97 and dims. A mouse click gives no focus look.
// Space and Return trigger it.
T.AbstractButton {
    id: root

    property real focusScale: 1
    property real cornerRadius: 0
    property bool showsRing: true
    readonly property bool focused: root.activeFocus && root.focusReason !== Qt.MouseFocusReason

    property bool lastChangeWasPress: false

    implicitWidth: root.implicitContentWidth + root.leftPadding + root.rightPadding
    implicitHeight: root.implicitContentHeight + root.topPadding + root.bottomPadding
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    opacity: root.enabled ? 1 : 0.45

    scale: root.down ? 0.97 : (root.focused ? root.focusScale : 1)
    Behavior on scale {
        NumberAnimation {
            duration: root.lastChangeWasPress ? 120 : 280
            easing.type: root.lastChangeWasPress ? Easing.OutQuad : Easing.OutBack
            easing.overshoot: 0.8
        }
    }
    onDownChanged: root.lastChangeWasPress = true
    onFocusedChanged: root.lastChangeWasPress = false

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    layer.enabled: root.focused || root.down
    layer.smooth: true
    layer.effect: ButtonEffect {
        dimmed: root.down
        glowing: root.focused
    }

    Rectangle {
        z: 10
        anchors.fill: parent
        color: "transparent"
        radius: root.cornerRadius
        border.color: "white"
        border.width: root.focused && root.showsRing ? 3 : 0
    }
}
