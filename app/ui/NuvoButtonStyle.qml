import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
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

    layer.enabled: root.down
    layer.smooth: true
    layer.effect: ButtonEffect {}

    // The focus glow is drawn from the label itself, behind it: drawn through the button's layer,
    // some focused buttons showed neither their label nor their glow. Made only while focused, so
    // long lists of buttons carry no effect items.
    Loader {
        z: -1
        anchors.fill: root.contentItem
        active: root.focused && root.contentItem !== null
        sourceComponent: DropShadow {
            transparentBorder: true
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.55)
            radius: 18
            samples: 37
            horizontalOffset: 0
            verticalOffset: 8
        }
        onLoaded: item.source = root.contentItem
    }

    // The ring runs just outside the label, so it never covers a card's title or year that
    // reaches the label's edge.
    Rectangle {
        readonly property real ring: root.focused && root.showsRing ? 3 : 0
        z: 10
        anchors.fill: parent
        anchors.margins: -ring
        visible: ring > 0
        color: "transparent"
        radius: root.cornerRadius > 0 ? root.cornerRadius + ring : 0
        border.color: "white"
        border.width: ring
    }
}
