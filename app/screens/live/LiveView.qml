pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.Screens
import Nuvoro.UI

// The live TV tab: the groups of channels beside the list (a sidebar at regular width, a chip bar
// above it at compact width) and the selected group's channels as rows. A click plays the channel
// with the whole group; a long press, a right click or the menu key offers the favourite toggle.
FocusScope {
    id: root

    objectName: "liveView"

    readonly property LiveController controller: LiveController {}
    readonly property var texts: root.controller.texts
    readonly property bool compact: SizeClass.isCompact(root.Window.width)

    property string navigationTitle: root.texts.navigationTitle
    property string navigationTitleMode: "inline"

    // Repairs the selection each time the screen is shown.
    onVisibleChanged: if (root.visible)
        root.controller.appear()
    StackView.onActivated: root.controller.appear()
    Component.onCompleted: root.controller.appear()

    LoadingView {
        anchors.fill: parent
        visible: root.controller.display === LiveController.Loading
        text: root.texts.loading
    }

    StateMessage {
        objectName: "liveError"
        anchors.fill: parent
        visible: root.controller.display === LiveController.Failed
        systemImage: "wifi.exclamationmark"
        title: root.texts.errorTitle
        message: root.controller.errorText
        actionTitle: root.texts.retry
        action: function () {
            root.controller.retry();
        }
    }

    StateMessage {
        objectName: "liveEmpty"
        anchors.fill: parent
        visible: root.controller.display === LiveController.NoChannels
        systemImage: "tv"
        title: root.texts.emptyTitle
        message: root.texts.emptyMessage
    }

    FocusScope {
        id: content

        anchors.fill: parent
        visible: root.controller.display === LiveController.Channels
        focus: visible

        LiveSidebar {
            id: sidebar

            objectName: "liveSidebar"
            visible: !root.compact
            x: 20
            y: 8
            width: 240
            height: parent.height - 16
            chips: root.controller.chips
            selection: root.controller.selection
            hasSelection: root.controller.hasSelection
            onChosen: id => root.controller.select(id)
            KeyNavigation.right: list
        }

        CategoryChips {
            id: chipBar

            objectName: "liveChips"
            visible: root.compact
            width: parent.width
            chips: root.controller.chips
            onChosen: id => root.controller.select(id)
            KeyNavigation.down: list
        }
        // The bar sets its selection itself on a tap; the controller's wins whenever it changes.
        Binding {
            target: chipBar
            property: "selection"
            value: root.controller.selection
        }
        Binding {
            target: chipBar
            property: "hasSelection"
            value: root.controller.hasSelection
        }

        LiveChannelList {
            id: list

            objectName: "liveList"
            controller: root.controller
            focus: true
            x: root.compact ? 0 : sidebar.x + sidebar.width + 18
            y: root.compact ? chipBar.height : 0
            width: parent.width - x
            height: parent.height - y
            leading: root.compact ? 20 : 4
            trailing: root.compact ? 20 : 24
            KeyNavigation.left: root.compact ? null : sidebar
            KeyNavigation.up: root.compact ? chipBar : null
        }
    }
}
