pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI

// A setting chosen among a few options ({value, text}): the row shows the chosen text and opens a
// menu of the options, the chosen one ticked. `chosen(value)` reports a choice.
Item {
    id: root

    property string label
    property string systemImage
    property var options: []
    property var value

    signal chosen(var value)

    readonly property string valueText: {
        for (let i = 0; i < root.options.length; ++i) {
            if (root.options[i].value === root.value)
                return root.options[i].text;
        }
        return "";
    }

    width: parent ? parent.width : implicitWidth
    implicitHeight: row.implicitHeight

    SettingsActionRow {
        id: row
        label: root.label
        systemImage: root.systemImage
        onClicked: menu.open()
        Accessible.description: root.valueText

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.valueText
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-Regular", 15)
                color: Theme.textDim
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: 14
                color: Theme.textDim
            }
        }
    }

    Popup {
        id: menu
        x: root.width - width - 8
        y: row.height
        width: Math.min(300, root.width - 16)
        padding: 6
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onOpened: list.currentIndex = Math.max(0, root.options.findIndex(o => o.value === root.value))
        background: MenuPanel {}
        contentItem: ListView {
            id: list
            implicitHeight: contentHeight
            interactive: false
            focus: true
            model: root.options
            keyNavigationEnabled: true
            Keys.onReturnPressed: list.pick(list.currentIndex)
            Keys.onEnterPressed: list.pick(list.currentIndex)
            Keys.onSpacePressed: list.pick(list.currentIndex)
            function pick(index) {
                menu.close();
                if (index >= 0 && root.options[index].value !== root.value)
                    root.chosen(root.options[index].value);
            }
            delegate: Rectangle {
                id: option
                objectName: "option_" + option.modelData.value
                required property var modelData
                required property int index
                width: ListView.view.width
                height: 42
                radius: 10
                color: ListView.isCurrentItem ? Theme.glassStrong : "transparent"
                Symbol {
                    id: tick
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    name: "checkmark"
                    size: 14
                    color: Theme.accentBright
                    visible: option.modelData.value === root.value
                }
                Text {
                    anchors.left: tick.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.modelData.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.face("Manrope-Medium", 15)
                    color: Theme.text
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onEntered: list.currentIndex = option.index
                    onClicked: list.pick(option.index)
                }
            }
        }
    }
}
