pragma Singleton
import QtQuick

// The app's one palette: fixed colours of a single dark look.
QtObject {
    readonly property color abyss: "#04040D"
    readonly property color bg: "#080818"
    readonly property color surface: "#10102A"
    readonly property color surface2: "#181838"
    readonly property color surface3: "#23235A"
    readonly property color accent: "#5B5CF0"
    readonly property color accentBright: "#8E97FF"
    readonly property color violet: "#9B4DEB"
    readonly property color onAir: "#F43F5E"
    readonly property color ok: "#34D399"
    readonly property color gold: "#FBBF24"
    readonly property color text: "#F1F2FF"
    readonly property color textDim: "#A6ABD2"
    readonly property color textFaint: "#7D83B3"
    readonly property color error: "#FB7185"
    readonly property color glassStrong: Qt.rgba(1, 1, 1, 0.14)
    readonly property color stroke: Qt.rgba(1, 1, 1, 0.10)
    // Behind pictures, and at an opacity for shades, dimming and shadows.
    readonly property color black: "#000000"
    // The capsule of the player's seek flash.
    readonly property color ultraThinMaterial: Qt.rgba(0.1, 0.1, 0.16, 0.6)

    function blackAt(opacity: real): color {
        return Qt.rgba(0, 0, 0, opacity);
    }

    // Leading to trailing; assign to a Rectangle's `gradient`.
    readonly property Gradient accentGradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#5B5CF0" }
        GradientStop { position: 1; color: "#9B4DEB" }
    }
}
