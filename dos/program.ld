/* The layout of our small DOS programs: code, data, bss and a 16 KiB stack
   in one 64 KiB segment, which CS, DS, ES and SS all address, and the MZ
   header in front of it in the file. The header asks DOS for just the
   memory beyond the image that bss and stack need, and no more, so that a
   program can start another. It needs no relocations: the start-up takes
   every segment from CS. */
ENTRY(_start)

SECTIONS
{
  /* Only the file holds the header (at file offset 0); its address is
     kept out of the way of the segment's. */
  .mz 0x20000 : AT(0)
  {
    SHORT(0x5A4D)                                  /* "MZ" */
    SHORT((_image_end + 32) % 512)                 /* bytes in the last 512-byte page */
    SHORT((_image_end + 32 + 511) / 512)           /* pages in the file */
    SHORT(0)                                       /* relocations */
    SHORT(2)                                       /* header size in paragraphs */
    SHORT((_stack_top - _image_end + 15) / 16)     /* paragraphs needed beyond the image */
    SHORT((_stack_top - _image_end + 15) / 16)     /* and the most wanted */
    SHORT(0)                                       /* SS, relative to the image */
    SHORT(_stack_top)                              /* SP */
    SHORT(0)                                       /* checksum */
    SHORT(_start)                                  /* IP */
    SHORT(0)                                       /* CS, relative to the image */
    SHORT(28)                                      /* where relocations would be */
    SHORT(0)                                       /* overlay */
    LONG(0)                                        /* to 32 bytes */
  }

  .text 0 : AT(32)
  {
    *(.startup)
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  _image_end = .;

  .bss (NOLOAD) :
  {
    _bss_start = .;
    *(.bss .bss.* COMMON)
    _bss_end = .;
  }
  _stack_bottom = ALIGN(16);
  _stack_top = _stack_bottom + 16384;
  _paragraphs = (_stack_top + 15) / 16;

  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

/* The start-up runs no constructors, so there must be none. */
ASSERT(SIZEOF(.init_array) == 0, "program.ld: static constructors are not run on DOS")
/* The stack pointer stays below the end of the segment, so that 32-bit
   addressing through ESP never passes it. */
ASSERT(_stack_top <= 0xFFF0, "program.ld: code, data, bss and stack must fit one 64 KiB segment")
