pragma ComponentBehavior: Bound
import QtQuick

// One phase of the root view. It fades in and out over 0.35 s and exists only while shown or
// fading, so a phase shown again starts afresh; a new `key` builds it anew as well.
FocusScope {
    id: layer

    required property bool shown
    required property Component content
    property string key
    // Changes only when the phase comes or has faded out, so the content is not built anew meanwhile.
    readonly property bool alive: shown || opacity > 0

    anchors.fill: parent
    opacity: shown ? 1 : 0
    visible: opacity > 0
    enabled: shown
    focus: shown

    Behavior on opacity {
        NumberAnimation {
            duration: 350
            easing.type: Easing.InOutQuad
        }
    }

    Repeater {
        model: layer.alive ? [layer.key] : []
        delegate: Loader {
            width: layer.width
            height: layer.height
            focus: true
            sourceComponent: layer.content
            // A loader is a focus scope: its item takes the focus inside it.
            onLoaded: item.focus = true
        }
    }
}
