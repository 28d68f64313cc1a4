import QtQuick
import Nuvoro.Screens
import Nuvoro.UI

// The setup screen after signing in with an empty form, in the mode given (the playlist page sets
// it), so that the message under the form shows.
Item {
    id: page

    property string mode: "xtream"

    function find(item, name) {
        if (item.objectName === name)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name);
            if (found)
                return found;
        }
        return item.contentItem && item.contentItem !== item ? find(item.contentItem, name) : null;
    }

    AppBackground {
        anchors.fill: parent
    }
    SetupView {
        id: view

        anchors.fill: parent
    }
    Component.onCompleted: {
        if (page.mode === "playlist")
            page.find(view, "sourceType").selected(1);
        page.find(view, "signInButton").clicked();
    }
}
