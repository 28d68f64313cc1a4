pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nuvoro.Shell

// One tab: a navigation stack under a header of our own. The tab's screen is built the first time
// the tab is shown. Escape, the mouse's back button and the header's back button go back.
//
// A page may tell the header how to look through optional properties of its root item:
//   navigationTitle (string)       the title; the tab's title for the first page when absent
//   navigationTitleMode (string)   "large" (Sora-Bold 32 under the bar) or "inline" (Sora-SemiBold 17
//                                  in the bar); the first page is large, a pushed page inline
//   navigationBarHidden (bool)     no header at all (the page draws its own)
//   navigationBarOverlay (bool)    the page reaches under a transparent header (a backdrop at the top)
FocusScope {
    id: tab

    required property string title
    required property Component screen
    readonly property alias view: stack
    readonly property bool shown: StackLayout.isCurrentItem
    property bool visited: false

    onShownChanged: if (shown)
        visited = true
    onVisitedChanged: if (visited && stack.depth === 0)
        stack.push(screen)
    Component.onCompleted: if (shown)
        visited = true

    function back() {
        if (stack.depth > 1)
            stack.pop();
    }

    NavigationHeader {
        id: header

        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        page: stack.currentItem
        rootTitle: tab.title
        depth: stack.depth
        previousTitle: stack.depth > 1 ? header.titleOf(stack.get(stack.depth - 2), stack.depth - 1) : ""
        onBack: tab.back()
    }

    StackView {
        id: stack

        objectName: "stack"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.top: header.overlaysPage ? parent.top : header.bottom
        focus: true
        // The page on top takes the keyboard focus of the tab.
        onCurrentItemChanged: if (currentItem)
            currentItem.focus = true
    }

    // Above the pages so that it sees the back button first; every other button passes through.
    MouseArea {
        anchors.fill: parent
        z: 2
        acceptedButtons: Qt.BackButton
        onClicked: tab.back()
    }

    Keys.onEscapePressed: event => {
        event.accepted = stack.depth > 1;
        tab.back();
    }
}
