import QtQuick
import Qt5Compat.GraphicalEffects
import Nuvoro.UI

// Layer effect of a button: dimmed while pressed, an accent glow below it while focused.
Item {
    id: effect
    property var source
    property bool dimmed
    property bool glowing

    BrightnessContrast {
        id: dim
        anchors.fill: parent
        source: effect.source
        brightness: effect.dimmed ? -0.05 : 0
        visible: !effect.glowing
    }
    DropShadow {
        anchors.fill: parent
        source: dim
        visible: effect.glowing
        transparentBorder: true
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.55)
        radius: 18
        samples: 37
        horizontalOffset: 0
        verticalOffset: 8
    }
}
