pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.Shell
import Nuvoro.UI

// The tab bar: an opaque dark bar with a faint line on top; the selected tab in the app's tint.
// On a narrow window each tab shows its symbol over its title, on a wide one beside it.
Rectangle {
    id: bar

    // { id, title, symbol } in order.
    required property var tabs
    required property int currentIndex
    readonly property bool compact: SizeClass.isCompact(width)

    signal selected(int index)

    implicitHeight: compact ? 49 : 50
    color: Qt.rgba(Theme.abyss.r, Theme.abyss.g, Theme.abyss.b, 0.96)

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Qt.rgba(1, 1, 1, 0.08)
    }

    Row {
        anchors.fill: parent
        anchors.topMargin: 1

        Repeater {
            model: bar.tabs
            delegate: AbstractButton {
                id: item

                required property var modelData
                required property int index
                readonly property bool current: index === bar.currentIndex
                readonly property color tint: current ? Theme.accentBright : Theme.textFaint

                objectName: "tabButton_" + modelData.id
                width: bar.width / bar.tabs.length
                height: parent.height
                // A click leaves the keys with the page, so Escape still goes back.
                focusPolicy: Qt.TabFocus
                Accessible.name: modelData.title
                Accessible.role: Accessible.PageTab
                onClicked: bar.selected(index)
                Keys.onLeftPressed: bar.selected(Math.max(0, index - 1))
                Keys.onRightPressed: bar.selected(Math.min(bar.tabs.length - 1, index + 1))

                contentItem: Item {
                    Grid {
                        anchors.centerIn: parent
                        columns: bar.compact ? 1 : 2
                        spacing: bar.compact ? 2 : 8
                        horizontalItemAlignment: Grid.AlignHCenter
                        verticalItemAlignment: Grid.AlignVCenter
                        opacity: item.pressed ? 0.6 : 1

                        Symbol {
                            name: item.modelData.symbol
                            color: item.tint
                            size: bar.compact ? 24 : 22
                        }
                        Text {
                            objectName: "tabTitle_" + item.modelData.id
                            textFormat: Text.PlainText
                            color: item.tint
                            font.pixelSize: bar.compact ? 10 : 13
                            font.weight: Font.Medium
                            text: item.modelData.title
                        }
                    }
                }

                background: Rectangle {
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 10
                    color: "transparent"
                    border.width: item.visualFocus ? 2 : 0
                    border.color: Theme.accentBright
                }
            }
        }
    }
}
