import QtQuick
import QtQuick.Shapes
import Nuvoro.UI

// The placeholder's diagonal gradient: surface3 at the top-leading corner to surface at the
// bottom-trailing one.
Shape {
    id: root
    ShapePath {
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0; y1: 0
            x2: root.width; y2: root.height
            GradientStop { position: 0; color: Theme.surface3 }
            GradientStop { position: 1; color: Theme.surface }
        }
        startX: 0; startY: 0
        PathLine { x: root.width; y: 0 }
        PathLine { x: root.width; y: root.height }
        PathLine { x: 0; y: root.height }
        PathLine { x: 0; y: 0 }
    }
}
