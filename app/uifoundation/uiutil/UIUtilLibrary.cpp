// The small UI library shared with the widget and the watch.
