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
    property bool lastConfirms: true

    Connections {
        target: AppModel
        function onToastChanged() {
            if (AppModel.toast === "")
                return;
            overlay.lastText = AppModel.toast;
            overlay.lastConfirms = AppModel.toastKind !== AppModel.Failure;
        }
    }

    ToastView {
        id: toast

        objectName: "toast"
        anchors.horizontalCenter: parent.horizontalCenter
        maximumWidth: overlay.width - 40
        width: implicitWidth
        text: overlay.lastText
        confirms: overlay.lastConfirms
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
