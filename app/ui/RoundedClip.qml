import QtQuick
import Qt5Compat.GraphicalEffects

// Clips its children to a rounded rectangle of its own size (antialiased, drawn through a layer).
Item {
    id: root
    property real radius: 0

    layer.enabled: root.radius > 0
    layer.smooth: true
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.radius
        }
    }
}
