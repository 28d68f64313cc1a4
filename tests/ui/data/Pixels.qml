import QtQuick
import Nuvoro.UI

Item {
    AppBackground { anchors.fill: parent }
    PillButton { id: plain; x: 40; y: 400; title: "Repos"; primary: true }
    PillButton { id: focused; x: 220; y: 400; title: "Focus"; primary: true }
    Component.onCompleted: focused.forceActiveFocus(Qt.TabFocusReason)
}
