pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI
import Nuvoro.Player

// The bottom of the controls for a film or an episode: the time slider (once the length is
// known) with the elapsed and the remaining time. Dragging seeks once, when the thumb is let go.
Column {
    id: root

    objectName: "vodBar"
    required property PlayerController controller

    spacing: 8

    Slider {
        id: slider
        objectName: "timeSlider"
        width: parent.width
        visible: root.controller.sliderShown
        from: 0
        to: root.controller.sliderMaximum
        value: root.controller.shownPosition
        stepSize: 0
        onPressedChanged: pressed ? root.controller.beginScrub() : root.controller.endScrub()
        onMoved: {
            if (pressed) {
                root.controller.moveScrub(value);
            } else {
                // A keyboard step: a whole grab and release at once.
                root.controller.beginScrub();
                root.controller.moveScrub(value);
                root.controller.endScrub();
            }
        }
        Keys.onLeftPressed: event => {
            slider.value = Math.max(0, slider.value - 10);
            slider.moved();
        }
        Keys.onRightPressed: event => {
            slider.value = Math.min(slider.to, slider.value + 10);
            slider.moved();
        }

        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.25)
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: Theme.accentBright
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.pressed || slider.visualFocus ? 20 : 16
            height: width
            radius: width / 2
            color: "white"
            border.width: slider.visualFocus ? 3 : 0
            border.color: Theme.accentBright
        }
    }

    Item {
        width: parent.width
        height: elapsed.implicitHeight
        Text {
            id: elapsed
            objectName: "elapsedText"
            text: root.controller.elapsedText
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 13)
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        Text {
            objectName: "remainingText"
            anchors.right: parent.right
            text: root.controller.remainingText
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 13)
            color: Qt.rgba(1, 1, 1, 0.9)
        }
    }
}
