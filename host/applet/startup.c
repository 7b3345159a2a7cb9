/* Start-up of the flashing applet on the chip: the image's first words, the stack switch and, on the first
 * call only, the zeroing of its uninitialised data. The monitor's go command calls the entry each time. */
#include "host/applet/appletio.h"

void applet_entry(void);

extern uint32_t __bss_start__[];
extern uint32_t __bss_end__[];

/* Word 0 the stack top, word 1 the entry (the linker sets its Thumb bit). */
__attribute__((section(".vectors"), used)) void (*const applet_vectors[2])(void) = {
    (void (*)(void))APPLET_STACK_TOP,
    applet_entry,
};

__attribute__((section(".data"))) static uint32_t first_start = 1;

__attribute__((used)) void applet_start(void)
{
    if (first_start) {
        for (uint32_t* p = __bss_start__; p < __bss_end__; ++p)
            *p = 0;
        first_start = 0;
    }
    applet_command();
}

/* Runs on the applet's own stack and returns to the monitor on its stack. Three words pushed keep the
 * stack 8-byte aligned for the C code. */
__attribute__((naked, used)) void applet_entry(void)
{
    __asm volatile("mov r1, sp\n"
                   "movw r0, #0xFFFC\n"
                   "movt r0, #0x2000\n"
                   "mov sp, r0\n"
                   "push {r1, r2, lr}\n"
                   "bl applet_start\n"
                   "pop {r1, r2, r3}\n"
                   "mov sp, r1\n"
                   "bx r3\n");
}
