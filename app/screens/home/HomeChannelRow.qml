pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.UI
import Nuvoro.Model

// A titled row of channel cards; a card plays its channel within this row's list, asks for the
// channel's guide when it comes into view and shows what is on air. Hidden while the list is empty.
CardRow {
    id: root

    property ChannelListModel channels
    property var controller
    property Item screen

    visible: root.channels && root.channels.count > 0
    items: root.channels
    cardSpacing: 14
    card: NuvoButtonStyle {
        id: button
        required property int index
        required property string name
        required property string logo
        required property int number
        required property var channel
        objectName: root.objectName + "_card_" + button.index
        focusScale: 1.06
        cornerRadius: 14
        showsRing: true
        Component.onCompleted: root.channels.requestProgrammes(button.index)
        onActiveFocusChanged: if (button.activeFocus)
            root.screen.reveal(button)
        onClicked: root.controller.playChannel(root.channels, button.index)
        // What is on air, read afresh whenever the app publishes a change.
        ChannelGuide {
            id: guide
            channel: button.channel
        }
        contentItem: WideCard {
            width: 200
            title: button.name
            image: button.logo !== "" ? button.logo : undefined
            subtitle: guide.hasNow ? guide.nowTitle : undefined
            progress: guide.hasNow ? guide.nowProgress : undefined
            progressColor: Theme.onAir
            number: button.number
            fitImage: true
        }
    }
}
