// Collects a page's console lines and uncaught errors, and waits for a line to appear.
export class ConsoleLog {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    this.waiters = [];
    page.on('console', (message) => this.add(message.text(), message.type() === 'error'));
    page.on('pageerror', (error) => this.add(`uncaught: ${error.message}`, true));
  }

  add(text, isError) {
    this.lines.push(text);
    if (isError) this.errors.push(text);
    this.waiters = this.waiters.filter((waiter) => !waiter.check());
  }

  // Forgets what was read so far (before a reload).
  clear() {
    this.lines = [];
    this.errors = [];
  }

  // The first line matching pattern, or undefined.
  find(pattern) {
    return this.lines.find((line) => pattern.test(line));
  }

  // Resolves to the first line matching pattern; rejects at once when the page throws an uncaught
  // error, and after timeoutMs, with what was seen.
  waitFor(pattern, timeoutMs) {
    return new Promise((resolve, reject) => {
      const seen = () => this.lines.join('\n');
      const waiter = {
        check: () => {
          const line = this.find(pattern);
          const uncaught = this.errors.find((text) => text.startsWith('uncaught:'));
          if (line === undefined && uncaught === undefined) return false;
          clearTimeout(waiter.timer);
          if (line !== undefined) resolve(line);
          else reject(new Error(`the page failed while waiting for ${pattern}; seen:\n${seen()}`));
          return true;
        },
      };
      if (waiter.check()) return;
      waiter.timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no console line matching ${pattern} within ${timeoutMs} ms; seen:\n${seen()}`));
      }, timeoutMs);
      this.waiters.push(waiter);
    });
  }
}
