/* Added to the linker's own script for the program: the .eh_frame input
   sections are dropped. The program is built without exceptions and starts
   in its own entry, which registers no unwind tables; what a few library
   objects bring would only take room. */
SECTIONS { /DISCARD/ : { *(.eh_frame) } } INSERT AFTER .rdata;
