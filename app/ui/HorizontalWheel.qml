import QtQuick
import Nuvoro.UI

// Lets a mouse's vertical wheel scroll a horizontal `view` sideways (a mouse without a horizontal
// wheel could otherwise only drag it). Once the view can go no further that way, the wheel is
// left to the page around it; a sideways wheel or touchpad is left to the view itself. Takes no
// clicks.
MouseArea {
    id: root

    required property Flickable view

    parent: root.view
    anchors.fill: parent
    z: 2
    acceptedButtons: Qt.NoButton

    onWheel: wheel => {
        const view = root.view;
        const dy = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y;
        if (wheel.angleDelta.x !== 0 || dy === 0) {
            wheel.accepted = false;
            return;
        }
        const least = view.originX - view.leftMargin;
        const most = Math.max(least, view.originX + view.contentWidth + view.rightMargin - view.width);
        const target = Math.min(most, Math.max(least, view.contentX - dy));
        wheel.accepted = target !== view.contentX;
        if (wheel.accepted)
            view.contentX = target;
    }
}
