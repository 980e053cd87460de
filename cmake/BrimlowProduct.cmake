# Who makes the product and how to reach them, written once: the plug-in formats (VST3 factory
# info, LV2 maintainer), the package's control fields and the desktop entry all take it from here.
set(BRIMLOW_PRODUCT_NAME "The Brimlow")
set(BRIMLOW_PRODUCT_SUMMARY "analog-modelled British overdrive pedal for guitar")
set(BRIMLOW_MAKER "Velmora")
set(BRIMLOW_MAKER_WEBSITE "https://velmora.audio")
# The contact address is the only one anywhere in the tree; it still waits for the maker's word
# that this is the mailbox to publish.
set(BRIMLOW_MAKER_EMAIL "support@velmora.audio")
# The package and the standalone app's command: lower case, no spaces.
set(BRIMLOW_COMMAND_NAME "the-brimlow")
