pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.Model
import Nuvoro.UI

// The app-wide toast, 12 points from the top: it slides in from the top edge as it fades in, and
// back out as it fades; a new text replaces the shown one at once.
Item {
    id: overlay

    readonly property bool shown: AppModel.toast !== ""
    // Kept while the toast leaves, so it does not empty before it is gone.
    property string lastText

    Connections {
        target: AppModel
        function onToastChanged() {
            if (AppModel.toast !== "")
                overlay.lastText = AppModel.toast;
        }
    }

    ToastView {
        id: toast

        objectName: "toast"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, overlay.width - 40)
        text: overlay.lastText
        y: overlay.shown ? 12 : -height
        opacity: overlay.shown ? 1 : 0
        visible: opacity > 0

        Behavior on y {
            NumberAnimation {
                duration: overlay.shown ? 350 : 300
                easing.type: overlay.shown ? Easing.OutBack : Easing.OutQuad
                easing.overshoot: 0.8
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: overlay.shown ? 350 : 300
                easing.type: Easing.OutQuad
            }
        }
    }
}
