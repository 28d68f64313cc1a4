import QtQuick
import Nuvoro.Shell
import Nuvoro.UI

// The tab shell over the app background.
Item {
    AppBackground {
        anchors.fill: parent
    }
    MainTabs {
        anchors.fill: parent
    }
}
