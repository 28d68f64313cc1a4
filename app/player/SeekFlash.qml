import QtQuick
import Nuvoro.UI
import Nuvoro.Player

// The transient "+10 s" / "−10 s" over the picture.
Rectangle {
    id: root

    objectName: "seekFlash"
    property string text
    // Keeps the last text while fading out.
    property string shown

    onTextChanged: if (root.text !== "") root.shown = root.text
    width: label.implicitWidth + 36
    height: label.implicitHeight + 20
    radius: height / 2
    color: Theme.ultraThinMaterial
    opacity: root.text !== "" ? 1 : 0
    visible: opacity > 0
    Behavior on opacity {
        NumberAnimation {
            duration: 200
            easing.type: Easing.OutQuad
        }
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: root.shown
        textFormat: Text.PlainText
        font: Fonts.face("Sora-SemiBold", 20)
        color: "white"
    }
}
