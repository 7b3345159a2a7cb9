/* The flashing applet runs from RAM at 0x20001000: start-up words, the zeroed mailbox at +0x40, code and
 * data, then its uninitialised data; the host's buffer follows. */
MEMORY
{
    ram (rwx) : ORIGIN = 0x20001000, LENGTH = 0xEC00
}

ENTRY(applet_entry)

SECTIONS
{
    .text :
    {
        KEEP(*(.vectors))
        . = 0x60; /* the mailbox, 0x40 to 0x5F, stays zero in the image */
        *(.text .text.*)
        *(.rodata .rodata.*)
        . = ALIGN(4);
    } > ram

    .data :
    {
        *(.data .data.*)
        . = ALIGN(4);
    } > ram

    .bss (NOLOAD) :
    {
        __bss_start__ = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        __bss_end__ = .;
    } > ram

    _end = .;

    /DISCARD/ :
    {
        *(.ARM.exidx*) *(.ARM.attributes) *(.comment)
    }
}
