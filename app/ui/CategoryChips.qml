import QtQuick
import Nuvoro.UI

// A horizontal, scrolling bar of category chips. `chips` is a list of { id, title, icon }
// (icon optional). `selection` is the selected chip's id ("" for none, unless `hasSelection` says
// that "" is a chip's id); a chip sets it and emits `chosen(id)`. When the bar appears it centres
// the selected chip once.
ListView {
    id: root

    property var chips: []
    property string selection
    property bool hasSelection: root.selection !== ""
    signal chosen(string id)

    orientation: ListView.Horizontal
    implicitHeight: 16 + 34
    height: implicitHeight
    leftMargin: 20
    rightMargin: 20
    spacing: 8
    model: root.chips
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: true
    highlightFollowsCurrentItem: false

    HorizontalWheel {
        view: root
    }

    // A focus scope, so that the list's key navigation hands focus to the chip's button.
    delegate: FocusScope {
        id: cell
        required property var modelData
        readonly property bool selected: root.hasSelection && cell.modelData.id === root.selection
        width: chip.implicitWidth
        height: root.height

        ChipButton {
            id: chip
            objectName: "chip"
            focus: true
            anchors.verticalCenter: parent.verticalCenter
            title: cell.modelData.title
            systemImage: cell.modelData.icon || ""
            selected: cell.selected
            onClicked: {
                root.selection = cell.modelData.id
                root.chosen(cell.modelData.id)
            }
        }
    }

    // Centre the selection once each time the bar comes on screen, when it has its chips and its
    // size. A bar built hidden (a wide layout shows a sidebar instead) waits until it is shown:
    // only then does the view make its chips and know their widths.
    property bool centred: false
    function centreOnce() {
        if (root.centred || !root.visible || root.width <= 0 || root.count === 0)
            return
        root.centred = true
        const index = root.chips.findIndex(chip => chip.id === root.selection)
        if (!root.hasSelection || index < 0)
            return
        root.forceLayout()
        root.positionViewAtIndex(index, ListView.Center)
    }
    onVisibleChanged: {
        if (!root.visible)
            root.centred = false
        Qt.callLater(root.centreOnce)
    }
    onCountChanged: Qt.callLater(root.centreOnce)
    onWidthChanged: Qt.callLater(root.centreOnce)
    Component.onCompleted: Qt.callLater(root.centreOnce)
}
