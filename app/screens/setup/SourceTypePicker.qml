pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI

// A segmented control of the setup screen: the options side by side, the selected one raised.
// Left and right arrows move the selection; the title is read by assistive tools only.
FocusScope {
    id: picker

    required property var options
    required property int currentIndex
    property string title

    signal selected(int index)

    implicitHeight: 36
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    Accessible.name: title
    Keys.onLeftPressed: selected(Math.max(0, currentIndex - 1))
    Keys.onRightPressed: selected(Math.min(options.length - 1, currentIndex + 1))
    Keys.onSpacePressed: selected((currentIndex + 1) % options.length)

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Theme.glassStrong
        border.width: picker.activeFocus ? 2 : 0
        border.color: Theme.accentBright
    }

    Rectangle {
        x: 2 + picker.currentIndex * (picker.width - 4) / picker.options.length
        y: 2
        width: (picker.width - 4) / picker.options.length
        height: picker.height - 4
        radius: 7
        color: Theme.surface3
        Behavior on x {
            NumberAnimation {
                duration: 200
                easing.type: Easing.InOutQuad
            }
        }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: picker.options
            delegate: MouseArea {
                id: segment

                required property string modelData
                required property int index

                objectName: "segment_" + index
                width: (picker.width - 4) / picker.options.length
                height: parent.height
                onClicked: picker.selected(index)

                Text {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, segment.width - 8)
                    elide: Text.ElideRight
                    color: segment.index === picker.currentIndex ? Theme.text : Theme.textDim
                    font: Fonts.face("Manrope-SemiBold", 13)
                    text: segment.modelData
                }
            }
        }
    }
}
