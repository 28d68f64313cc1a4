import QtQuick
import Nuvoro.UI
Item {
    property alias flow: flow
    property alias free: free
    property alias first: a
    FlowLayout { id: flow; width: 150; spacing: 8
        Rectangle { id: a; implicitWidth: 60; implicitHeight: 20 }
        Rectangle { implicitWidth: 60; implicitHeight: 20 }
        Rectangle { implicitWidth: 60; implicitHeight: 20 }
    }
    FlowLayout { id: free; spacing: 8
        Rectangle { implicitWidth: 60; implicitHeight: 20 }
        Rectangle { implicitWidth: 60; implicitHeight: 20 }
        Rectangle { implicitWidth: 60; implicitHeight: 20 }
    }
}
